// Headless backend: everything a window would do, recorded instead of shown.
#include "engine/backend/HeadlessBackend.h"

#include <utility>

namespace eng {

HeadlessBackend::HeadlessBackend(std::string assetRoot)
    : HeadlessBackend("headless", std::make_unique<HeadlessPresenter>(), std::move(assetRoot)) {}

HeadlessBackend::HeadlessBackend(const char* name, std::unique_ptr<HeadlessPresenter> screen, std::string assetRoot)
    : Backend(name, true, true), screen_(std::move(screen)), platform_(std::move(assetRoot)) {
    attach(*screen_, input_, audio_, platform_);
}

}  // namespace eng
