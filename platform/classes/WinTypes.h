#pragma once
// Window handles as the platform hands them out: opaque, compared and passed on, never
// dereferenced by their users. A distinct pointer type keeps them from mixing with other handles.

namespace zun::platform {

struct HWND__;
using HWND = HWND__*;

}  // namespace zun::platform
