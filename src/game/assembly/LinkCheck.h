#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mr {

// Every bag of links between parts (MoveControllerLinks, MainCharacterLinks, MissionLinks,
// ...) lists its entries through a member
//
//     template <typename Visitor> void visitLinks(Visitor&& visit) {
//         visit("stopWave", stopWave);
//         ...
//     }
//
// so the start-up check and the wiring test can name every entry left empty. A part that
// is not built yet binds its entries to a stand-in, which is never empty; an empty entry
// is a link nobody connected.
class UnboundLinks {
  public:
    // Visits one bag; `owner` prefixes the names it reports ("MoveControllerLinks.stopWave").
    template <typename Bag>
    void check(std::string_view owner, Bag& bag) {
        bag.visitLinks([&](const char* name, const auto& link) {
            if (!link) {
                names_.push_back(std::string(owner) + "." + name);
            }
        });
    }
    // A link bag that is missing altogether (its owner is not on the scene).
    void missing(std::string_view owner) { names_.push_back(std::string(owner) + " (missing)"); }

    const std::vector<std::string>& names() const { return names_; }
    bool empty() const { return names_.empty(); }

  private:
    std::vector<std::string> names_;
};

}  // namespace mr
