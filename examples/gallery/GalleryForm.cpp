/*
 * Publishes the form's handlers by name so that a layout can bind events to them; they find the
 * components they work on by name at run time.
 */
#include "examples/gallery/GalleryForm.h"

#include "controls/ZunTMultiLabel.h"
#include "registry/ZunTRegEntry.h"

namespace zun::examples {

ZUN_PUBLISHED(TGalleryForm, PublishedMethod("FormCreate", &TGalleryForm::FormCreate),
              PublishedMethod("CloseClick", &TGalleryForm::CloseClick))
ZUN_REGISTER_CLASS(TGalleryForm)

TGalleryForm::TGalleryForm(platform::TComponent* owner) : platform::TForm(owner) {}

void TGalleryForm::FormCreate(platform::TObject*) {
  auto* entry = dynamic_cast<TRegEntry*>(FindComponent("RegLine"));
  auto* label = dynamic_cast<TMultiLabel*>(FindComponent("RegLineLabel"));
  // Null means either no component of that name or one of another class; the label then keeps its
  // caption.
  if (!entry || !label) return;
  const std::string line = entry->ReadValue("Line");
  // The text ERROR counts as no value, so a stored line of exactly that text also shows the hint.
  label->SetCaption(line == "ERROR" ? "No line in the registry yet: zun-reg import "
                                      "examples/gallery.reg"
                                    : line);
}

void TGalleryForm::CloseClick(platform::TObject*) { Close(); }

}  // namespace zun::examples
