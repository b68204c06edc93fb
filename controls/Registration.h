#pragma once
// Each control registers itself at start-up, but a static link keeps a unit only when something
// else uses it. A program that names a class only in a layout calls this first: it links every
// class of the controls and registers them, with those of the libraries beneath.

namespace zun {

void RegisterControlClasses();

}  // namespace zun
