// The banner's room at the bottom of the interface: while the ad network shows its banner there,
// the nodes laid out above it (the bottom controls, the clear screen's buttons and the board's
// room) give up the banner's real height; when the banner hides they take the room back.
#pragma once

#include <vector>

#include "platform/Component.h"

class RectNode;

class BannerBand : public Component {
  public:
    // A node that fills its parent less the band at the bottom; its layout is set here.
    void Add(RectNode* node);
    // The band's height now, in canvas units (0 while no banner shows).
    float Height() const { return height; }

    void Update() override;

  private:
    float Wanted() const;
    std::vector<RectNode*> nodes;
    float height = 0;
};
