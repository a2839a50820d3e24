// The main of the layer link checks (cmake/LayerChecks.cmake): the layer's objects are what is
// checked, each linked whole; this only gives the linker an executable to make.
int main() { return 0; }
