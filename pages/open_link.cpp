/*
 * Hands a link to the app services and, if that fails, tries the clipboard and shows a message
 * box.
 */
#include "pages/open_link.hpp"

#include "pages/msgbox/msgbox.hpp"
#include "platform/context.hpp"
#include "shell/loc.hpp"

bool OpenLink(const std::string& url) {
    Platform::AppServices& app = Platform::Context::Current().app();
    if (app.OpenUrl(url)) return true;
    Platform::Log("OpenLink: cannot open " + url);
    const bool copied = app.CopyText(url);
    std::string text = UTool::Loc::Get(copied ? "comm.linkcopied" : "comm.linkfail");
    const std::string mark = "#1";
    // A text without the mark is shown unchanged, without the address.
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), url);
    MsgBox::Show(text, 0, "link");
    return false;
}
