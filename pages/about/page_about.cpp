/*
 * Runs the about page: Awake wires the buttons and version text, PageActive shows the page, and
 * Update handles the back key. The report link opens a mailto address whose subject carries the
 * percent-encoded system version.
 */
#include "pages/about/page_about.hpp"

#include "pages/open_link.hpp"
#include "platform/context.hpp"
#include "shell/navigation.hpp"
#include "shell/utool.hpp"

std::string PercentEncode(const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    // Unsigned matters: a negative char would make c >> 4 a negative index into kHex for bytes
    // from 0x80 up.
    for (unsigned char c : s) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: a space, 0x20, becomes "%20".
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string ReportMailLink() {
    return std::string("mailto:") + TANDOR_SUPPORT_ADDRESS +
           "?subject=" + PercentEncode("Report_" + UTool::GetOSVer(true));
}

void PageAbout::Awake() {
    Answer("PageActive", [this] { PageActive(); });
    // Gives null when the node or its Button is absent, so callers test before adding a listener.
    auto button = [this](const char* path) {
        Platform::Node* n = UTool::Find(&node(), path);
        return n ? n->Get<Platform::Button>() : nullptr;
    };
    if (auto* b = button("btnBack")) b->onClick.AddListener([this] { onHome(); });
    if (auto* b = button("linkReport")) b->onClick.AddListener([] { OpenLink(ReportMailLink()); });
    if (Platform::Node* n = UTool::Find(&node(), "txtVersion")) {
        if (auto* t = n->Get<Platform::Text>()) t->SetText("Ver " + VersionNumber);
    }
}

void PageAbout::PageActive() {
    node().SetActive(true);
    shown_.Mark();
}

void PageAbout::Update(float /*dt*/) {
    // While shown_.Now() holds, neither key check runs; otherwise a message box gets the keys
    // before the page does.
    if (shown_.Now() || PageKeys::AnswerMsgBox()) return;
    if (PageKeys::BackPressed()) onHome();
}

void PageAbout::onHome() {
    Navigation::Go("PageAbout", "back");
}
