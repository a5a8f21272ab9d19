// The client site that the engine's documents are given before they load.
// Its ambient properties keep an untrusted page from running anything and
// from reaching the network: images are drawn, but scripts, Java and ActiveX
// controls are neither downloaded nor run, frames are not loaded, nothing is
// fetched from the network (the engine works offline), and it shows no
// dialogs.
#pragma once

#include <ole2.h>

#include "render/mshtml/com_owners.h"

namespace vellis::mshtml {

// The download-control flags the site answers with.
DWORD SafeDownloadControl();

// A new site, or null when it cannot be made.
ComRef<IOleClientSite> CreateSafeClientSite();

}  // namespace vellis::mshtml
