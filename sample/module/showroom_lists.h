#pragma once

#include "engine/canvas/label.h"
#include "ui/lists/expand_scroll_list_adapter.h"
#include "ui/lists/scroll_adapters.h"

// The showroom's three recycling pages. A clicked item is named on `status`.

namespace Sample {

/// A hundred thousand rows, of which those with a note are taller.
void FillLedger(const Engine::Ref<Quarn::GameFramework::ScrollListAdapter>& list,
                const Engine::Ref<Engine::Label>& status);
void FillShop(const Engine::Ref<Quarn::GameFramework::ScrollGridAdapter>& grid,
              const Engine::Ref<Engine::Label>& status);
/// Questions that unfold to the height of their answers.
void FillQuestions(const Engine::Ref<Quarn::GameFramework::ExpandScrollListAdapter>& list);

}  // namespace Sample
