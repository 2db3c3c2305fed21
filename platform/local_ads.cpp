/*
 * Keeps the state of each advert in a small object and its drawing in the network. A load
 * schedules a delayed call through After, whose answer sets the loaded flag and raises onAdLoaded;
 * Show then has the network build the nodes. The nodes can vanish with a scene while the network
 * lives on, so they are held by reference, tested before use and rebuilt on demand. Closing runs
 * the other way: the button's listener enters the network, which removes the panel, resets the
 * advert's flags and raises its closing events.
 */
#include "platform/local_ads.hpp"

#include "platform/context.hpp"
#include "platform/engine.hpp"

namespace Platform {

namespace {

constexpr Color kShade{0.02f, 0.07f, 0.04f, 0.88f};
constexpr Color kTitle = Color::Rgb(0x1E5631);
constexpr Color kInk = Color::Rgb(0x202020);
constexpr Color kButtonInk = Color::Rgb(0x3A2606);
constexpr Color kGold = Color::Rgb(0xE9C45A);
constexpr Color kCream = Color::Rgb(0xFFF6DC);
constexpr Vec2 kBannerSize{728, 62};

Node* Add(Node& parent, const char* name, Vec2 pos, Vec2 size) {
    Node* n = parent.AddChild(name);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    return n;
}

Text& Label(Node& n, int fontSize, Color color, bool bold = false) {
    Text& t = n.Add<Text>();
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.SetBold(bold);
    t.SetBestFit(true, fontSize / 2);
    return t;
}

// Does nothing when the panel, the node at the path or its Text is missing, so callers need not
// check.
void SetText(Node* panel, const char* path, const std::string& text) {
    Node* n = panel != nullptr ? panel->Find(path) : nullptr;
    if (Text* t = n != nullptr ? n->Get<Text>() : nullptr) t->SetText(text);
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // expanded again. `from` must not be empty, or the loop would never end.
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
    return s;
}

}  // namespace

// The layer's controller: it runs the network's timed answers (its delayed
// calls), lets go of the strips of banners the game dropped, and keeps the
// layer above every page.
class LocalAdLayer : public Behaviour {
  public:
    explicit LocalAdLayer(LocalAdNetwork* net) : net_(net) {}
    void Update(float /*dt*/) override {
        // Null once the network's destructor has detached this layer.
        if (net_ == nullptr) return;
        net_->PruneBanners();
        Node& n = node();
        Node* parent = n.parent();
        // Reorders only when there is something to show and another sibling has come last, so most
        // frames leave the order alone.
        if (n.childCount() > 0 && parent != nullptr && parent->children().back().get() != &n)
            n.SetAsLastSibling();
    }
    LocalAdNetwork* net_;
};

// Ad objects may outlive the network (the game holds them); they reach it
// through this token, which the network clears when it goes.
using NetToken = std::weak_ptr<LocalAdNetwork*>;

// Show and Hide only record the wish until a load has answered. A banner hidden while loading
// therefore gets its strip on arrival, but inactive.
class LocalBanner : public BannerAd, public std::enable_shared_from_this<LocalBanner> {
  public:
    LocalBanner(NetToken net, std::string unit, AdPosition pos)
        : BannerAd(std::move(unit), pos), net_(std::move(net)) {}

    void LoadAd() override {
        LocalAdNetwork* net = Net();
        if (destroyed_ || net == nullptr) return;
        // A weak reference, so a waiting load does not keep alive a banner the game has dropped;
        // its answer is then skipped.
        std::weak_ptr<LocalBanner> self = weak_from_this();
        net->After(LocalAdNetwork::kLoadSeconds, [self] {
            if (auto b = self.lock()) b->Loaded();
        });
    }
    void Show() override {
        hidden_ = false;
        // False keeps the current tip: hiding and showing again does not advance to another one.
        Redraw(false);
    }
    void Hide() override {
        hidden_ = true;
        Redraw(false);
    }
    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        if (LocalAdNetwork* net = Net()) net->RemoveBannerStrip(this);
    }

  private:
    LocalAdNetwork* Net() const {
        auto p = net_.lock();
        // Null in two cases: the token has expired, or it still exists but the network has cleared
        // the pointer in it.
        return p ? *p : nullptr;
    }
    void Loaded() {
        if (destroyed_) return;
        loaded_ = true;
        Redraw(true);  // each load brings a new message
        onAdLoaded.Invoke();
    }
    void Redraw(bool fresh) {
        LocalAdNetwork* net = Net();
        if (!loaded_ || destroyed_ || net == nullptr) return;
        // shared_from_this needs the banner to be owned by a shared_ptr, as CreateBanner arranges.
        net->ShowBannerStrip(shared_from_this(), !hidden_, fresh);
    }

    NetToken net_;
    bool loaded_ = false, hidden_ = false, destroyed_ = false;
};

// Goes from loaded to showing to closed, and closing clears both flags, so each showing needs a
// new LoadAd.
class LocalInterstitial : public InterstitialAd,
                          public std::enable_shared_from_this<LocalInterstitial> {
  public:
    LocalInterstitial(NetToken net, std::string unit)
        : InterstitialAd(std::move(unit)), net_(std::move(net)) {}

    void LoadAd() override {
        LocalAdNetwork* net = Net();
        if (destroyed_ || net == nullptr) return;
        std::weak_ptr<LocalInterstitial> self = weak_from_this();
        net->After(LocalAdNetwork::kLoadSeconds, [self] {
            if (auto i = self.lock()) i->Loaded();
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        LocalAdNetwork* net = Net();
        if (!loaded_ || showing_ || destroyed_ || net == nullptr) return;
        // A refusal leaves loaded_ set, so the same advert can be shown later without another
        // load.
        if (!net->OpenInterstitial(shared_from_this())) return;
        showing_ = true;
        onAdOpening.Invoke();
    }
    // A panel on screen stays until the player closes it.
    void Destroy() override { destroyed_ = true; }
    std::string ToString() const override { return "LocalInterstitial(" + unitId() + ")"; }

    // The player closed it: an interstitial is shown once.
    void Closed() {
        // Both flags are reset before the event, so a handler already sees the advert as unloaded
        // and can request the next load.
        showing_ = false;
        loaded_ = false;
        onAdClosed.Invoke();
    }

  private:
    LocalAdNetwork* Net() const {
        auto p = net_.lock();
        return p ? *p : nullptr;
    }
    void Loaded() {
        if (destroyed_) return;
        loaded_ = true;
        onAdLoaded.Invoke();
    }

    NetToken net_;
    bool loaded_ = false, showing_ = false, destroyed_ = false;
};

// ---------------------------------------------------------------- rewarded video

void LocalRewardedVideo::LoadAd(const std::string& /*unitId*/) {
    // Captures a plain pointer, since this object is a member of the network. The call waits on
    // the layer, which the network's destructor destroys.
    net_.After(LocalAdNetwork::kLoadSeconds, [this] {
        loaded_ = true;
        onAdLoaded.Invoke();
    });
}

void LocalRewardedVideo::Show() {
    if (!loaded_ || showing_) return;
    loaded_ = false;  // one showing per load
    showing_ = true;
    // The panel is built before the two events, so their handlers find it in the scene.
    net_.OpenRewarded();
    onAdOpening.Invoke();
    onAdStarted.Invoke();
}

// ---------------------------------------------------------------- the network

LocalAdNetwork::LocalAdNetwork(Localize localize)
    : localize_(std::move(localize)),
      token_(std::make_shared<LocalAdNetwork*>(this)),
      rewarded_(*this) {}

// Clears the token first, so adverts the game still holds get null from Net() and do nothing. The
// layer is then detached before its node is destroyed, so its Update no longer reaches this
// object.
LocalAdNetwork::~LocalAdNetwork() {
    *token_ = nullptr;
    if (Node* n = layer_.get()) {
        if (auto* l = n->GetBehaviour<LocalAdLayer>()) l->net_ = nullptr;
        n->Destroy();
    }
}

void LocalAdNetwork::Initialize(const std::string& appId) {
    if (appId_ == appId) return;
    appId_ = appId;
    Log("LocalAdNetwork: house adverts for " + appId);
}

std::shared_ptr<BannerAd> LocalAdNetwork::CreateBanner(const std::string& unitId, AdPosition pos) {
    return std::make_shared<LocalBanner>(token_, unitId, pos);
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<LocalInterstitial>(token_, unitId);
}

std::string LocalAdNetwork::Text(const std::string& key) const {
    return localize_ ? localize_(key) : key;
}

std::string LocalAdNetwork::NextTip() {
    // One counter serves banners and both kinds of panel, wrapping at the end of the list: after
    // index 7, 8 % 8 gives 0 and the first tip returns.
    const char* key = kHouseTips[nextTip_ % kHouseTips.size()];
    ++nextTip_;
    return Text(key);
}

// Reuses the layer while its node lives; otherwise builds a new one in the current scene. Callers
// should ask again each time rather than keep the result across scenes.
LocalAdLayer& LocalAdNetwork::Layer() {
    if (Node* n = layer_.get()) {
        if (auto* l = n->GetBehaviour<LocalAdLayer>()) return *l;
    }
    Scene& scene = CurrentScene();
    Node* parent = scene.Find("Canvas");
    if (parent == nullptr) parent = &scene.root();
    Node* n = Add(*parent, kLayer, {0, 0}, kReferenceCanvas);
    layer_ = n->Ref();
    return n->AddBehaviour<LocalAdLayer>(this);
}

void LocalAdNetwork::After(double seconds, std::function<void()> fn) {
    // The delay belongs to the layer's behaviour, so scheduling a call creates the layer if there
    // is none yet.
    Layer().Invoke("", std::move(fn), seconds);
}

// ---------------------------------------------------------------- banners

void LocalAdNetwork::ShowBannerStrip(const std::shared_ptr<LocalBanner>& banner, bool visible,
                                     bool fresh) {
    BannerStrip* strip = nullptr;
    for (auto& s : strips_) {
        if (s.banner.lock() == banner) strip = &s;
    }
    // A known banner may have lost its node with a scene. Its entry is then given a new node below
    // instead of being added twice.
    Node* node = strip != nullptr ? strip->node.get() : nullptr;
    if (node == nullptr) {
        // A slim strip along the edge, clear of the cards beneath it.
        const float y = (kReferenceCanvas.y - kBannerSize.y) / 2;
        // Positions are measured from the centre, so y puts the strip flush with the edge. On a
        // canvas 1080 high it would be (1080 - 62) / 2 = 509, and 509 + 31 reaches the edge at
        // 540. Positions other than Top use the bottom edge.
        node = Add(Layer().node(), "Banner", {0, banner->position() == AdPosition::Top ? y : -y},
                   kBannerSize);
        Image& back = node->Add<Image>();
        back.SetSprite("UI/panel");
        back.raycastTarget = false;  // a house banner leads nowhere
        Label(*Add(*node, "Badge", {-305, 0}, {90, 50}), 24, kGold, true);
        Label(*Add(*node, "Text", {50, 0}, {600, 56}), 26, kCream)
            .SetAlignment(TextAnchor::MiddleLeft);
        SetText(node, "Badge", Text("ads.badge"));
        if (strip != nullptr)
            strip->node = node->Ref();
        else
            strips_.push_back({banner, node->Ref()});
        // A new node has no message yet, so it takes a tip even when the caller only changed
        // visibility.
        fresh = true;
    }
    if (fresh) SetText(node, "Text", NextTip());
    node->SetActive(visible);
}

void LocalAdNetwork::RemoveBannerStrip(const LocalBanner* banner) {
    for (auto it = strips_.begin(); it != strips_.end(); ++it) {
        if (it->banner.lock().get() != banner) continue;
        if (Node* n = it->node.get()) n->Destroy();
        strips_.erase(it);
        return;
    }
}

void LocalAdNetwork::PruneBanners() {
    for (auto it = strips_.begin(); it != strips_.end();) {
        // Entries whose node has vanished go as well; a banner still in use gets a new strip at
        // its next redraw. erase returns the following entry, so the iterator advances only in the
        // other branch.
        if (it->banner.expired() || !it->node) {
            if (Node* n = it->node.get()) n->Destroy();
            it = strips_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------- full-screen panels

Node* LocalAdNetwork::Panel(const char* name, const std::string& title,
                            const std::string& message) {
    Node& layer = Layer().node();
    // The shade covers the whole canvas and catches every tap beneath it.
    Node* shade = Add(layer, name, {0, 0}, kReferenceCanvas);
    shade->Add<Image>().SetColor(kShade);
    Node* body = Add(*shade, "body", {0, 0}, {1200, 700});
    body->Add<Image>().SetSprite("UI/panel_light");
    Label(*Add(*body, "Title", {0, 270}, {1100, 80}), 44, kTitle, true).SetText(title);
    Label(*Add(*body, "Text", {0, 60}, {1080, 300}), 52, kInk).SetText(message);
    Node* close = Add(*body, "btnClose", {0, -250}, {320, 110});
    close->Add<Image>().SetSprite("UI/button");
    close->Add<Button>();
    Label(*Add(*close, "Text", {0, 0}, {290, 90}), 44, kButtonInk, true).SetText(Text("ads.close"));
    // Starts hidden; the caller attaches the listener and later activates it, by a delay for an
    // interstitial and at the end of the countdown for a rewarded video.
    close->SetActive(false);
    // Raises the layer at once instead of waiting for its next Update.
    layer.SetAsLastSibling();
    return shade;
}

bool LocalAdNetwork::OpenInterstitial(const std::shared_ptr<LocalInterstitial>& ad) {
    if (shownInterstitial_) {
        // One at a time; a panel that went with the scene ended its showing.
        if (interstitialPanel_) return false;
        // The earlier advert still gets its onAdClosed, before the new panel is built.
        std::shared_ptr<LocalInterstitial> old = std::move(shownInterstitial_);
        old->Closed();
    }
    // A strong reference, so the advert lives until its panel closes even if the game lets go of
    // it.
    shownInterstitial_ = ad;
    Node* panel = Panel("Interstitial", Text("ads.title"), NextTip());
    interstitialPanel_ = panel->Ref();
    Node* close = panel->Find("body/btnClose");
    close->Get<Button>()->onClick.AddListener([this] { CloseInterstitial(); });
    // The panel may be gone before the delay ends, so the button is held by reference and checked
    // when the call runs.
    After(kCloseAfterSeconds, [ref = close->Ref()] {
        if (Node* c = ref.get()) c->SetActive(true);
    });
    return true;
}

void LocalAdNetwork::CloseInterstitial() {
    if (Node* n = interstitialPanel_.get()) n->Destroy();
    interstitialPanel_ = {};
    // Moving the pointer out empties the member before onAdClosed runs, so a handler may open
    // another interstitial, while the local copy keeps this one alive through the call.
    if (std::shared_ptr<LocalInterstitial> ad = std::move(shownInterstitial_)) ad->Closed();
}

void LocalAdNetwork::OpenRewarded() {
    if (Node* old = rewardedPanel_.get()) old->Destroy();
    Node* panel = Panel("Rewarded", Text("ads.rewardtitle"), NextTip());
    rewardedPanel_ = panel->Ref();
    Node* body = panel->Find("body");
    Label(*Add(*body, "Countdown", {0, -120}, {1000, 70}), 40, kTitle);
    body->Find("btnClose")->Get<Button>()->onClick.AddListener([this] { CloseRewarded(); });
    // The full count is shown at once and the first tick comes a second later: 5 at the start,
    // then 4, 3, 2 and 1, and the ready text with the close button after five seconds.
    rewardLeft_ = kRewardCountdown;
    SetText(body, "Countdown", ReplaceAll(Text("ads.rewardin"), "$1", std::to_string(rewardLeft_)));
    After(1.0, [this] { RewardTick(); });
}

void LocalAdNetwork::RewardTick() {
    Node* panel = rewardedPanel_.get();
    if (panel == nullptr) {
        // The panel went with the scene: the video was not watched to the end.
        rewarded_.showing_ = false;
        return;
    }
    --rewardLeft_;
    if (rewardLeft_ > 0) {
        SetText(panel, "body/Countdown",
                ReplaceAll(Text("ads.rewardin"), "$1", std::to_string(rewardLeft_)));
        // Each tick schedules the next one, so the chain stops by itself at zero or when the panel
        // is gone.
        After(1.0, [this] { RewardTick(); });
        return;
    }
    SetText(panel, "body/Countdown", Text("ads.rewardready"));
    if (Node* close = panel->Find("body/btnClose")) close->SetActive(true);
}

void LocalAdNetwork::CloseRewarded() {
    // The close button only appears once the countdown has run out.
    if (rewardLeft_ > 0) return;
    if (Node* n = rewardedPanel_.get()) n->Destroy();
    rewardedPanel_ = {};
    // The panel and flag are cleared before the events, so a handler can start a new showing if
    // one is loaded. The reward is announced before the close, and this is the only place that
    // grants it.
    rewarded_.showing_ = false;
    rewarded_.onAdRewarded.Invoke(kReward);
    rewarded_.onAdClosed.Invoke();
}

}  // namespace Platform
