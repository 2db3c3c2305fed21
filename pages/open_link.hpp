#pragma once
// Opening a link the way every page does it.
#include <string>

// Opens `url` with the desktop's handler. When the machine cannot (no
// browser or mail program), the player is shown the address in the message
// box, and it goes to the clipboard where there is one, so it can be used by
// hand; the failure is logged. Returns whether the link was opened.
bool OpenLink(const std::string& url);
