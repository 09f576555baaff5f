// SPDX-License-Identifier: ISC
#include "host/HostedView.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/HostFailure.h"
#include "platform/audiounit/au/AudioUnitProperties.h"
#include "platform/audiounit/au/HostCalls.h"
#include "platform/carbonview/carbonview/AudioUnitCarbonView.h"
#include "platform/gui/gui/PlatformWindow.h"

namespace dronehost {
namespace {

// Finds, opens and measures the editor view that a session's component names. The constructor
// takes the first view in the component's list, looks it up in the bundle's catalogue, opens it
// through that entry's entry point, and has it build its pane inside hostPane_, already given the
// window's size. width() and height() read that pane afterwards, so they report the size the view
// settled on. useEditorLanguage changes the process environment, so it has to run before the view
// is made.
std::string statusText(OSStatus status) { return "(status " + std::to_string(status) + ")"; }

// The first view the component names.
ComponentDescription viewOf(const Session& session) {
  const ComponentInstance unit = session.component.instance();
  uint32_t size = 0;
  OSStatus status = AudioUnitGetPropertyInfo(unit, kAudioUnitProperty_GetUIComponentList,
                                             kAudioUnitScope_Global, 0, &size, nullptr);
  // The division drops a partial record, and a size smaller than one record counts as no view, so
  // front() below always has an element.
  const size_t count = size / sizeof(ComponentDescription);
  if (status != noErr || count == 0) {
    throw HostFailure(session.component.name() + ": offers no editor view " + statusText(status));
  }
  std::vector<ComponentDescription> views(count);
  // Passed in as the room in views: whole records only, matching what was allocated.
  size = static_cast<uint32_t>(count * sizeof(ComponentDescription));
  status = AudioUnitGetProperty(unit, kAudioUnitProperty_GetUIComponentList,
                                kAudioUnitScope_Global, 0, views.data(), &size);
  if (status != noErr) {
    throw HostFailure(session.component.name() + ": its editor view list cannot be read " +
                      statusText(status));
  }
  return views.front();
}

// Rounds to the nearest pixel: 399.6 gives 400, where a plain cast would give 399.
int whole(float size) { return static_cast<int>(std::lround(size)); }

}  // namespace

HostedView::HostedView(const Session& session, PlatformWindow& window) {
  const ComponentDescription description = viewOf(session);
  const ComponentCatalogue::Entry* entry = session.bundle.catalogue().find(description);
  if (!entry) {
    throw HostFailure(session.bundle.path() + ": has no view '" +
                      fourCharCodeText(description.componentSubType) + "' for " +
                      session.component.name());
  }
  OSStatus status = OpenAComponent(session.bundle.entryPoint(*entry), description, &view_);
  if (status != noErr) {
    throw HostFailure(entry->name.str() + ": the view cannot be opened " + statusText(status));
  }
  const CRect bounds = window.bounds();
  const Float32Point location{0.0f, 0.0f};
  const Float32Point size{static_cast<float>(bounds.width()), static_cast<float>(bounds.height())};
  hostPane_.setSize(size);
  status = AudioUnitCarbonViewCreate(view_, session.component.instance(), &window, &hostPane_,
                                     &location, &size, &pane_);
  if (status != noErr) {
    // The destructor does not run when the constructor throws, so the opened view is closed here
    // by hand.
    CloseComponent(view_);
    throw HostFailure(entry->name.str() + ": the view cannot be created " + statusText(status));
  }
  // A successful status is not enough: a pane without children has no editor in it.
  if (pane_ == nullptr || pane_->children().empty()) {
    CloseComponent(view_);
    throw HostFailure(entry->name.str() + ": shows no editor for " + session.component.name());
  }
}

HostedView::~HostedView() { CloseComponent(view_); }

int HostedView::width() const { return whole(pane_->size().x); }
int HostedView::height() const { return whole(pane_->size().y); }

void useEditorLanguage(const std::string& language) {
  // The views read the language from the locale each time they build an editor.
  if (language == "fr") setenv("LC_ALL", "fr_FR.UTF-8", 1);
  // The final 1 replaces a value already set; a text other than the two codes leaves the
  // environment alone.
  if (language == "en") setenv("LC_ALL", "en_US.UTF-8", 1);
}

}  // namespace dronehost
