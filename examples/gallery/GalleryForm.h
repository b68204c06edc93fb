#pragma once
// The form class of examples/gallery.dfm: the gallery's layout names it, and its one handler
// puts the line its registry entry reads on the page; its Close button closes it.
#include "platform/forms/Forms.h"

namespace zun::examples {

class TGalleryForm : public platform::TForm {
  ZUN_CLASS(TGalleryForm, platform::TForm)
 public:
  explicit TGalleryForm(platform::TComponent* owner);
  // OnCreate: reads the value "Line" through the form's TRegEntry RegLine into the label
  // RegLineLabel; without the value the label says how to store one.
  void FormCreate(platform::TObject* sender);
  // OnClick of the Close button.
  void CloseClick(platform::TObject* sender);
};

}  // namespace zun::examples
