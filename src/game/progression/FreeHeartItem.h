#pragma once

#include "game/progression/FreeOfferItem.h"

namespace mr {

// A free golden heart for a rewarded video (the shop's MoreHearts category).
class FreeHeartItem : public FreeOfferItem {
  public:
    using FreeOfferItem::FreeOfferItem;
};

}  // namespace mr
