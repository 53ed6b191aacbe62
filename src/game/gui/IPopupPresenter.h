#pragma once

#include <functional>
#include <string>

namespace mr {

// Shows a yes/no question to the player and reports the answer once. The popup manager
// implements it and registers itself under this interface.
class IPopupPresenter {
  public:
    virtual ~IPopupPresenter() = default;
    virtual void showYesNo(const std::string& textKey, std::function<void(bool)> answer) = 0;
};

}  // namespace mr
