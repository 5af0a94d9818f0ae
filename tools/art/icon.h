// The game's icon for the desktop's menus: a cannon whose beam a mirror turns
// up into a glowing quartz crystal, on a floor framed in fixed stone.
#pragma once

#include "picture.h"

// The icon at `size` x `size` pixels (16 to 512), drawn from the palette
// in force; it is laid out on a grid of 48 units and scaled, so every size is
// drawn anew rather than shrunk from a bigger one.
Picture drawIcon(int size);
