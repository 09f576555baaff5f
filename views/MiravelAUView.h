// SPDX-License-Identifier: ISC
#pragma once

#include "views/DroneAUView.h"
#include "views/ViewFamilies.h"

// The view of the shruti-box instrument: its editor in the host's window.
class MiravelAUView final : public DroneAUView<MiravelViewFamily> {
public:
  using DroneAUView::DroneAUView;
};
