// Language codes and their two-letter names, shared by every localisation implementation.
#include "engine/services/Services.h"

#include <array>

namespace eng {

namespace {
constexpr std::array<const char*, 11> names = {"EN", "FR", "ES", "DE", "IT", "PT", "RU", "PL", "JP", "CN", "KR"};
}

std::string Localization::nameOf(int code) {
    return code >= 0 && code < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(code)] : names[0];
}

int Localization::codeOf(const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
