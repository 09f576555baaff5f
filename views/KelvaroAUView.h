// SPDX-License-Identifier: ISC
#pragma once

#include "views/DroneAUView.h"
#include "views/ViewFamilies.h"

// The view of the tampura instrument: its editor in the host's window.
class KelvaroAUView final : public DroneAUView<KelvaroViewFamily> {
public:
  using DroneAUView::DroneAUView;
};
