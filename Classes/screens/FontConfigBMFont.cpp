#include "screens/FontConfigBMFont.h"

namespace zv {

// PENDING-LABEL: replaced once the engine's label node is available.
void FontConfigBMFont::configureLabel(engine::Label*) const {}

}  // namespace zv
