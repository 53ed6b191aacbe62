#pragma once

#include "game/progression/FreeOfferItem.h"

namespace mr {

// Free bananas for a rewarded video (the shop's MoreBananas category).
class FreeBananaItem : public FreeOfferItem {
  public:
    using FreeOfferItem::FreeOfferItem;
};

}  // namespace mr
