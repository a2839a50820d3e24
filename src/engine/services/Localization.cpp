// Language codes and their two-letter names, shared by every localisation implementation.
#include "engine/services/Languages.h"
#include "engine/services/Services.h"

namespace eng {

std::string Localization::nameOf(int code) {
    const Language* l = Languages::byCode(code);
    return std::string(l ? l->storeValue : Languages::fallback().storeValue);
}

int Localization::codeOf(const std::string& name) {
    const Language* l = Languages::byStoreValue(name);
    return l ? l->code : -1;
}

}  // namespace eng
