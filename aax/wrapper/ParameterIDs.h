#pragma once

// Identifiers of the host parameters: the framework's id cut to the 31
// characters the host keeps, made unique when cutting (or a repeat) would
// let two parameters share one, so that none becomes unreachable.

#include <set>
#include <string>

namespace oxlo::aax
{
constexpr size_t kMaxParameterIDLength = 31;

/** An id for the framework parameter at index that is not among taken (nor reserved). */
inline std::string uniqueParameterID (const std::string& frameworkID, int index, const std::set<std::string>& taken, const std::string& reserved)
{
    auto id = frameworkID.substr (0, kMaxParameterIDLength);
    for (int n = 0; id.empty() || id == reserved || taken.count (id) != 0; ++n)
        id = ("Param" + std::to_string (index) + (n > 0 ? "_" + std::to_string (n) : std::string())).substr (0, kMaxParameterIDLength);
    return id;
}
} // namespace oxlo::aax
