// SPDX-License-Identifier: ISC
#pragma once

#include "views/DroneAUView.h"
#include "views/ViewFamilies.h"

// The view of the shruti-box effect: its editor in the host's window.
class MiravelEffectAUView final : public DroneAUView<MiravelViewFamily> {
public:
  using DroneAUView::DroneAUView;
};
