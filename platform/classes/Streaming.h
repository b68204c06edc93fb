#pragma once
// Reading components from form layouts and writing them back (text or binary).
#include <string>
#include <string_view>

#include "platform/classes/Classes.h"
#include "platform/classes/Layout.h"

namespace zun::platform {

// Reads a layout (text or binary) into an existing root: its children are created through
// the class registry with the root as owner, setters run in stream order while everything is
// loading, component references are resolved once the whole layout is read, events are bound
// to the root's published methods, and then Loaded runs on the root and every new component.
// A bad layout raises EReadError naming the place, component and property; the components
// made by this read are freed again.
void ReadComponentLayout(TComponent* root, std::string_view data);
void ReadComponentLayout(TComponent* root, const TLayoutObject& layout);

struct TLayoutReadOptions {
  // Asked for an event's method name the root does not publish. Returning true accepts the
  // name; the event is then set to `method` (left unassigned when it is empty).
  std::function<bool(std::string_view name, TMethod& method)> FindMethod;
  // Asked for a property the object does not publish (name as written, maybe dotted).
  // Returning true skips it; without this, or returning false, it is an error.
  std::function<bool(const TComponent& component, const TLayoutProperty& property)> UnknownProperty;
  // Asked for a value of a known property that it cannot take (an enumeration value it does
  // not have, say). Returning true leaves the property as it is; otherwise it is an error.
  std::function<bool(const TComponent& component, const TLayoutProperty& property)> InvalidValue;
  // Asked for the layout of an inline frame's class (`inline Frame: TFrame1`). A layout found
  // is read into a new component of that class (FrameClass when the class is not registered),
  // with the frame as its root, before the inline block applies over it. Returning null reads
  // the block as a new component of its class. The layout must outlive the read.
  std::function<const TLayoutObject*(std::string_view className)> FindFrameLayout;
  const TClassInfo* FrameClass = nullptr;
};
void ReadComponentLayout(TComponent* root, const TLayoutObject& layout,
                         const TLayoutReadOptions& options);
// Reads several layouts into one root in a single load, as an inherited form is read: each
// ancestor's layout first, the root's own last. `inherited` components of a later layout are
// the ones an earlier one made; Loaded runs once, after the last.
void ReadComponentLayouts(TComponent* root, const std::vector<const TLayoutObject*>& layouts,
                          const TLayoutReadOptions& options);

// Creates the root from the class its layout names (registered), with the given owner, and
// reads it. Without an owner the caller owns the result (TComponentPtr).
TComponent* CreateFromLayout(std::string_view data, TComponent* owner = nullptr);
TComponent* CreateFromLayout(const TLayoutObject& layout, TComponent* owner = nullptr);

// The root, its published properties (defaults and unstored ones skipped) and its children.
TLayoutObject WriteComponentTree(const TComponent* root);
std::string WriteComponentLayoutText(const TComponent* root);
std::string WriteComponentLayoutBinary(const TComponent* root, bool wrapped = true);

// A root that has been read from a layout, by name: where `OtherForm.Button1` references go.
TComponent* FindGlobalComponent(std::string_view name);

}  // namespace zun::platform
