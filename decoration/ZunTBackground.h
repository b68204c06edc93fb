#pragma once
// The background component, which several decorated controls share: it owns a gradient, a
// texture and a brush fill, chooses among them and a solid colour, paints the chosen fill for
// its clients and makes them repaint whenever a setting changes. Also the text whose letters
// show a background.
//
// How clients and background stay safe from each other's end
// ------------------------------------------------------------
// A client control lists itself in Clients through AttachClient (once per role: the label that
// uses one background as Background and as FontBackground is listed twice) and takes one entry
// out again with DetachClient. Controls normally do both through a TBackgroundLink member, one
// per role, which remembers the background it points to.
//
// The first AttachClient of a control makes the background and the control free-notify each
// other (the platform's FreeNotification is mutual); the last DetachClient undoes it. So:
//
// * A client that dies, however it goes (Free, plain delete, its owner tearing down all of its
//   components without removal notices), sends Notification(client, opRemove) to the
//   background, which then drops every entry of it and clears its links. The background never
//   invalidates a control that is gone. A control only moved to another owner stays listed,
//   and the background asks again to hear of its end (the move's removal notice undid that).
// * A background that dies sends its removal notice while it is still whole: its destructor
//   runs the platform's BeforeDestruction first thing, so a control that answers the notice with
//   DetachClient finds a valid Clients list. Whatever is still listed afterwards is released by
//   the background itself, and every TBackgroundLink pointing at it is cleared, so a client
//   that never answered notices still never asks a dead background to unregister, paint or
//   notify.
//
// A control that holds its background through TBackgroundLink only has to forward removal
// notices (TBackgroundLink::Notification) so that a background removed from the form without
// being destroyed is let go too; everything about destruction is covered by the link itself.
#include <cstdint>
#include <string>
#include <vector>

#include "decoration/ZunClasses.h"

namespace zun::platform {
class TControl;
}

namespace zun {

using platform::TControl;
using platform::TOperation;

enum class TBStyle : uint8_t {
  bGradient,
  bTexture,
  bSolidcolor,
  bBrushFillUseCurrent,
  bBrushFillSolidColor
};
inline constexpr auto kBStyleNames = platform::EnumNames<TBStyle>(
    "bGradient", "bTexture", "bSolidcolor", "bBrushFillUseCurrent", "bBrushFillSolidColor");

class TBackgroundLink;

class TBackground : public TZunComponent {
  ZUN_CLASS(TBackground, TZunComponent)
 public:
  explicit TBackground(TComponent* owner);
  ~TBackground() override;

  // The owned objects keep their identity: the setters copy the given object's settings into
  // them (Assign), which fails with the assignment error for nothing or another class.
  TTexture* Texture() const { return texture_.get(); }
  void SetTexture(TTexture* v);
  TBrushFill* BrushFill() const { return brushFill_.get(); }
  void SetBrushFill(TBrushFill* v);
  TBStyle BackgroundStyle() const { return backgroundStyle_; }
  void SetBackgroundStyle(TBStyle v);
  TNotifyEvent OnChanged() const { return onChanged_; }
  void SetOnChanged(TNotifyEvent v) { onChanged_ = v; }
  TColor SolidColor() const { return solidColor_; }
  void SetSolidColor(TColor v);
  TGradient* Gradient() const { return gradient_.get(); }
  void SetGradient(TGradient* v);

  // The controls that paint with this background, in the order they were attached.
  const std::vector<TControl*>& Clients() const { return clients_; }
  // Appends control to Clients (also when it is listed already).
  void AttachClient(TControl* control);
  // Takes one entry of control out of Clients; nothing when it is not listed.
  void DetachClient(TControl* control);

  // Invalidates every client in list order, then raises OnChanged with this background as
  // sender. The sender argument is ignored.
  void BackgroundChanged(TObject* sender);

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void BeforeDestruction() override;

 private:
  friend class TBackgroundLink;
  void DropClient(TComponent* client);
  void ReleaseClients();
  bool Lists(const TControl* control) const;

  std::vector<TControl*> clients_;
  std::unique_ptr<TTexture> texture_;
  std::unique_ptr<TBrushFill> brushFill_;
  TBStyle backgroundStyle_ = TBStyle::bGradient;
  TNotifyEvent onChanged_;
  TColor solidColor_ = platform::clBtnFace;
  std::unique_ptr<TGradient> gradient_;
  // The links that currently point at this background (each also has an entry in clients_).
  std::vector<TBackgroundLink*> links_;
};

// One control's reference to the background it paints with, kept in step with the
// background's Clients. A control holds one per role and forwards its removal notices.
class TBackgroundLink {
 public:
  explicit TBackgroundLink(TControl* client) : client_(client) {}
  TBackgroundLink(const TBackgroundLink&) = delete;
  TBackgroundLink& operator=(const TBackgroundLink&) = delete;
  ~TBackgroundLink() { Set(nullptr); }

  TBackground* Get() const { return background_; }
  // Detaches from the current background and attaches to v (nothing: none).
  void Set(TBackground* v);
  // Call from the client's Notification. Returns true when the link let its background go.
  bool Notification(TComponent* component, TOperation operation);

 private:
  friend class TBackground;
  TControl* client_;
  TBackground* background_ = nullptr;
};

// Paints background's fill into (0, 0)-(Width, Height) of dc. forward chooses the gradient's
// direction and has no effect on the other styles. The brush styles compose their pattern in
// an off-screen picture, so a negative size raises EOutOfResources before anything is painted.
void PaintBackground(const TBackground& background, platform::HDC dc, int Width, int Height,
                     bool forward);

// Paints fill's brush pattern into (0, 0)-(Width, Height) of dc, white between a hatch's lines,
// as a background of the style bBrushFillUseCurrent does.
void PaintBrushFill(const TBrushFill& fill, platform::HDC dc, int Width, int Height);

// Writes text with font3D's trail and highlight/shadow copies into rect of canvas, with the
// letters of the face cut out of background's picture (painted from the canvas's origin, the
// size of rect). Only the canvas region (0, 0)-(rect's width, rect's height) is touched; every
// copy is clipped to its layout rectangle. font's colour is not used for the face. A negative
// size raises EOutOfResources before anything is drawn.
void DrawBackgroundText(const TBackground& background, const TFont3D& font3D,
                        const platform::TFont& font, platform::TCanvas& canvas, TRect rect,
                        const std::string& text, uint32_t flags);

}  // namespace zun
