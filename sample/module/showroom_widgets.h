#pragma once

#include "engine/canvas/label.h"
#include "ui/component_ref_hub.h"

namespace Sample {

/// Brings the showroom's page of small widgets to life: a fill bar with its dropdown and slider, a
/// mailbox with a red dot, and a guided step in which only that mailbox reacts.
void WireWidgets(const Engine::Ref<Quarn::GameFramework::ComponentRefHub>& hub,
                 const Engine::Ref<Engine::Label>& status);

}  // namespace Sample
