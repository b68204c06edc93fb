#pragma once
// Each class of the platform registers itself at start-up, but a static link keeps a unit only when
// something else uses it. A program that names a class only in a layout calls this first: it links
// every class of the platform and registers them, with those of the libraries beneath.

namespace zun::platform {

void RegisterPlatformClasses();

}  // namespace zun::platform
