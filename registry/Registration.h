#pragma once
// Each registry component registers itself at start-up, but a static link keeps a unit only when
// something else uses it. A program that names a class only in a layout calls this first: it links
// every class of the registry components and registers them, with those of the libraries beneath.

namespace zun {

void RegisterRegistryClasses();

}  // namespace zun
