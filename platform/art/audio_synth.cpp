#include "platform/art/audio_synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Art {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// A stereo float buffer. With `wrap`, writes past the end land at the start,
// so a looping clip carries its own tails round and loops without a seam.
struct Buf {
    int rate;
    bool wrap;
    std::vector<float> l, r;
    Buf(int rate, double seconds, bool wrap = false)
        : rate(rate),
          wrap(wrap),
          l(size_t(std::max(1.0, std::round(seconds * rate)))),
          r(l.size()) {}
    size_t Frames() const { return l.size(); }
    // Equal-power pan, -1 left … 1 right.
    static std::pair<float, float> Gains(float pan) {
        double a = (pan + 1.0) * std::numbers::pi / 4.0;
        return {float(std::cos(a)), float(std::sin(a))};
    }
    void Add(long long i, float v, float gl, float gr) {
        const auto n = (long long)Frames();
        if (wrap) {
            if (i >= n || i < 0) i = ((i % n) + n) % n;
        } else if (i < 0 || i >= n) {
            return;
        }
        l[size_t(i)] += v * gl;
        r[size_t(i)] += v * gr;
    }
    void Add(long long i, float v, float pan) {
        auto [gl, gr] = Gains(pan);
        Add(i, v, gl, gr);
    }
};

// Our own noise source: a fixed seed per clip, so every run sounds the same
// and the game's own random numbers are never drawn here.
class Noise {
  public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return float(s_ & 0xFFFFFF) / float(0x800000) - 1.f;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

  private:
    uint32_t s_;
};

// A band-pass filter (the usual two-pole design, constant peak gain).
class BandPass {
  public:
    BandPass(double rate, double freq, double q) { Set(rate, freq, q); }
    void Set(double rate, double freq, double q) {
        double w = kTau * freq / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    float Step(float x) {
        double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return float(y);
    }

  private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A sine from a table, the phase in cycles: the music alone needs tens of
// millions of samples, and this keeps start-up quick.
float SinCycles(double x) {
    static const std::vector<float> table = [] {
        std::vector<float> t(4097);
        for (size_t i = 0; i < t.size(); ++i) t[i] = float(std::sin(kTau * double(i) / 4096.0));
        return t;
    }();
    double p = (x - std::floor(x)) * 4096.0;
    auto i = size_t(p);
    if (i >= 4096) i = 4095;
    double fr = p - double(i);
    return float(table[i] + (table[i + 1] - table[i]) * fr);
}

// Time constant of two exponential decays multiplied together.
double Both(double a, double b) {
    return 1.0 / (1.0 / a + 1.0 / b);
}

// A linear attack, an exponential decay (0: none) and, after `hold`
// seconds, an exponential release; stepped one frame at a time.
class Envelope {
  public:
    Envelope(int rate, double attack, double decay, double hold = 1e9, double release = 1)
        : attack_(attack * rate),
          hold_(hold * rate),
          kd_(decay > 0 ? std::exp(-1.0 / (decay * rate)) : 1.0),
          kr_(std::exp(-1.0 / (release * rate))) {}
    double Next() {
        double a = n_ < attack_ ? n_ / attack_ : 1.0;
        double out = a * d_ * r_;
        d_ *= kd_;
        if (n_ >= hold_) r_ *= kr_;
        n_ += 1;
        return out;
    }

  private:
    double attack_, hold_, kd_, kr_;
    double n_ = 0, d_ = 1, r_ = 1;
};

// Writes `seconds` of a mono voice from `next()` starting at `start`; a
// voice is cut where a clip that does not loop ends.
template <class F>
void Voice(Buf& b, double start, double seconds, float pan, F&& next) {
    long long i0 = (long long)std::llround(start * b.rate);
    long long n = (long long)std::llround(seconds * b.rate);
    if (!b.wrap) n = std::min(n, (long long)b.Frames() - i0);
    const auto [gl, gr] = Buf::Gains(pan);
    for (long long k = 0; k < n; ++k) b.Add(i0 + k, float(next()), gl, gr);
}

// Instruments.
void Bell(Buf& b, double start, double note, double amp, float pan, double decay = 0.9) {
    const double f = Midi(note) / b.rate;
    Envelope e1(b.rate, 0.002, decay), e2(b.rate, 0.002, Both(decay, decay * 0.35)),
        e3(b.rate, 0.002, Both(decay, decay * 0.15));
    double ph = 0;
    Voice(b, start, decay * 4, pan, [&] {
        double s = e1.Next() * SinCycles(ph) + 0.28 * e2.Next() * SinCycles(ph * 2.76) +
                   0.12 * e3.Next() * SinCycles(ph * 5.4);
        ph += f;
        return amp * s;
    });
}

void Marimba(Buf& b, double start, double note, double amp, float pan) {
    const double f = Midi(note) / b.rate;
    Envelope e1(b.rate, 0.001, 0.16), e2(b.rate, 0.001, Both(0.16, 0.03));
    double ph = 0;
    Voice(b, start, 0.6, pan, [&] {
        double s = e1.Next() * SinCycles(ph) + 0.3 * e2.Next() * SinCycles(ph * 4);
        ph += f;
        return amp * s;
    });
}

// A soft electric piano: one modulator at the note's own frequency whose
// depth falls away, which gives the bright start and mellow body.
void EPiano(Buf& b, double start, double note, double hold, double amp, float pan) {
    const double f = Midi(note) / b.rate;
    Envelope e(b.rate, 0.006, 2.2, hold, 0.18), depth(b.rate, 0, 0.35);
    double ph = 0;
    Voice(b, start, hold + 1.2, pan, [&] {
        double index = 1.1 * depth.Next() + 0.18;
        double s = SinCycles(ph + index * SinCycles(ph) / kTau);
        ph += f;
        return amp * e.Next() * s;
    });
}

void Bass(Buf& b, double start, double note, double hold, double amp) {
    const double f = Midi(note) / b.rate;
    Envelope e(b.rate, 0.01, 1.4, hold, 0.09);
    double ph = 0;
    Voice(b, start, hold + 0.6, 0.f, [&] {
        double s = SinCycles(ph) + 0.22 * SinCycles(2 * ph);
        ph += f;
        return amp * e.Next() * s;
    });
}

// A card: a burst of band-passed noise with a soft thump under it.
void Snap(Buf& b, double start, double amp, float pan, uint32_t seed, double centre = 2300,
          double decay = 0.014, double thump = 0.5) {
    Noise noise(seed);
    BandPass bp(b.rate, centre, 0.8);
    Envelope e(b.rate, 0.0006, decay), body(b.rate, 0.001, 0.028);
    const double f = 150.0 / b.rate;
    double ph = 0;
    Voice(b, start, decay * 9, pan, [&] {
        double thud = thump * body.Next() * SinCycles(ph);
        ph += f;
        return amp * (e.Next() * bp.Step(noise.Next()) * 2.2 + thud);
    });
}

void Echo(Buf& b, double delaySeconds, float feedback, float mix) {
    // Ping-pong echo, run round the loop twice so the tail at the end feeds
    // the start.
    const size_t n = b.Frames(), d = size_t(std::lround(delaySeconds * b.rate)) % n;
    if (d == 0 || 2 * d > n) {
        std::vector<float> wl(n, 0), wr(n, 0);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                size_t j = (i + n - d) % n;
                wl[i] = b.r[j] * mix + wr[j] * feedback;
                wr[i] = b.l[j] * mix + wl[j] * feedback;
            }
        for (size_t i = 0; i < n; ++i) {
            b.l[i] += wl[i];
            b.r[i] += wr[i];
        }
        return;
    }
    // The same sums with only the last `d` echoes kept: each echo reads the
    // one `d` frames back, which is the oldest in the ring. In the second
    // pass a frame's dry sound is read for the last time `d` frames later,
    // when its echo is added to it; the last `d` frames, read at the start
    // of the pass, take theirs at the end.
    std::vector<float> rl(d, 0), rr(d, 0);
    size_t c = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + n - d) % n;
            const float el = rl[c], er = rr[c];
            rl[c] = b.r[j] * mix + er * feedback;
            rr[c] = b.l[j] * mix + el * feedback;
            if (pass == 1 && i >= d) {
                b.l[j] += el;
                b.r[j] += er;
            }
            c = c + 1 == d ? 0 : c + 1;
        }
    for (size_t k = 0; k < d; ++k, c = c + 1 == d ? 0 : c + 1) {
        b.l[n - d + k] += rl[c];
        b.r[n - d + k] += rr[c];
    }
}

PcmClip Finish(const Buf& b, float peak) {
    float m = 1e-6f;
    for (size_t i = 0; i < b.Frames(); ++i) m = std::max({m, std::abs(b.l[i]), std::abs(b.r[i])});
    const float k = peak / m;
    PcmClip c;
    c.rate = b.rate;
    c.samples.resize(b.Frames() * 2);
    for (size_t i = 0; i < b.Frames(); ++i) {
        c.samples[2 * i] = int16_t(std::lround(std::clamp(b.l[i] * k, -1.f, 1.f) * 32767.f));
        c.samples[2 * i + 1] = int16_t(std::lround(std::clamp(b.r[i] * k, -1.f, 1.f) * 32767.f));
    }
    // Effects fade to silence over their last milliseconds: no click at the end.
    if (!b.wrap) {
        size_t fade = std::min(b.Frames(), size_t(b.rate / 200));
        for (size_t i = 0; i < fade; ++i) {
            float g = float(i) / float(fade);
            size_t f = b.Frames() - 1 - i;
            c.samples[2 * f] = int16_t(c.samples[2 * f] * g);
            c.samples[2 * f + 1] = int16_t(c.samples[2 * f + 1] * g);
        }
    }
    return c;
}

PcmClip Deal(int rate) {
    // Sixteen cards flicked out in turn to the two hands, 75 ms apart.
    const double step = 0.075;
    Buf b(rate, step * 16, true);
    Noise jitter(91);
    for (int i = 0; i < 16; ++i) {
        double t = i * step + jitter.Uniform(-0.006f, 0.006f);
        Snap(b, t, jitter.Uniform(0.6f, 1.f), i % 2 ? 0.35f : -0.35f, 100 + i, 3400, 0.02, 0.15);
    }
    return Finish(b, 0.5f);
}

PcmClip Move(int rate) {
    // The pile slides: noise whose band rises as it moves, swelling and fading.
    const double len = 0.45;
    Buf b(rate, len);
    Noise noise(7);
    BandPass bp(rate, 700, 1.2);
    for (size_t i = 0; i < b.Frames(); ++i) {
        double t = double(i) / rate, u = t / len;
        if (i % 32 == 0) bp.Set(rate, 700 + 1100 * u, 1.2);
        double e = std::pow(std::sin(std::numbers::pi * std::min(u, 1.0)), 1.5);
        b.Add((long long)i, float(e * bp.Step(noise.Next())), float(-0.3 + 0.6 * u));
    }
    return Finish(b, 0.45f);
}

PcmClip Music(int rate) {
    // Eight bars at 84 beats a minute, F major, a soft piano with bass and a
    // bell melody: calm enough to play under a whole board.
    const double beat = 60.0 / 84.0;
    Buf b(rate, beat * 32, true);
    struct Bar {
        int root;
        std::vector<int> chord;
    };
    const Bar bars[8] = {{41, {57, 60, 64}}, {38, {53, 57, 60}}, {43, {53, 58, 62}},
                         {48, {52, 58, 62}}, {41, {57, 60, 64}}, {46, {57, 62, 65}},
                         {43, {53, 58, 62}}, {48, {58, 60, 65}}};
    for (int bar = 0; bar < 8; ++bar) {
        double t0 = bar * 4 * beat;
        for (size_t k = 0; k < bars[bar].chord.size(); ++k) {
            float pan = -0.25f + 0.25f * float(k);
            EPiano(b, t0 + 0.012 * k, bars[bar].chord[k], beat * 1.8, 0.16, pan);
            EPiano(b, t0 + 2.5 * beat + 0.01 * k, bars[bar].chord[k], beat * 1.2, 0.1, pan);
        }
        Bass(b, t0, bars[bar].root, beat * 1.6, 0.32);
        Bass(b, t0 + 2 * beat, bars[bar].root + 7, beat * 0.9, 0.26);
        Bass(b, t0 + 3.5 * beat, bars[bar].root + (bar % 2 ? 5 : 4), beat * 0.4, 0.16);
    }
    struct N {
        double at, note;
    };
    const N melody[] = {{0, 69},    {1.5, 72}, {2, 76},    {4, 74},  {5, 72},  {6, 69},  {8, 70},
                        {9.5, 74},  {10, 77},  {11, 76},   {12, 76}, {14, 74}, {15, 72}, {16, 69},
                        {17, 72},   {18, 77},  {19.5, 76}, {20, 74}, {22, 77}, {23, 81}, {24, 79},
                        {25.5, 77}, {26, 74},  {28, 76},   {29, 67}, {30, 72}};
    for (const N& n : melody) Bell(b, n.at * beat, n.note, 0.11, 0.2f, 0.7);
    Echo(b, beat * 0.75, 0.28f, 0.22f);
    return Finish(b, 0.55f);
}

}  // namespace

const std::vector<std::string>& Synth::ClipNames() {
    static const std::vector<std::string> names = {
        "Sounds/deal",  "Sounds/play",  "Sounds/move", "Sounds/bid",   "Sounds/bid_oppo",
        "Sounds/beep",  "Sounds/win",   "Sounds/lose", "Sounds/score", "Sounds/level",
        "Sounds/start", "Sounds/click", "Sounds/music"};
    return names;
}

PcmClip Synth::Make(std::string_view name, int rate) {
    if (rate < 8000 || rate > 192000) return {};
    if (name == "Sounds/deal") return Deal(rate);
    if (name == "Sounds/music") return Music(rate);
    if (name == "Sounds/move") return Move(rate);
    if (name == "Sounds/play") {
        Buf b(rate, 0.16);
        Snap(b, 0.002, 1.0, 0.f, 5);
        return Finish(b, 0.8f);
    }
    if (name == "Sounds/bid") {
        Buf b(rate, 0.45);
        Marimba(b, 0.0, 81, 0.6, 0.1f);
        return Finish(b, 0.55f);
    }
    if (name == "Sounds/bid_oppo") {
        Buf b(rate, 0.55);
        Marimba(b, 0.0, 74, 0.5, -0.2f);
        Marimba(b, 0.09, 78, 0.45, -0.2f);
        return Finish(b, 0.5f);
    }
    if (name == "Sounds/beep") {
        Buf b(rate, 0.16);
        Envelope e(rate, 0.005, 0, 0.09, 0.015);
        double ph = 0;
        Voice(b, 0, 0.16, 0.f, [&] {
            double s = e.Next() * SinCycles(ph);
            ph += 1046.5 / rate;
            return s;
        });
        return Finish(b, 0.4f);
    }
    if (name == "Sounds/win") {
        Buf b(rate, 3.2);
        const double notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) Bell(b, i * 0.11, notes[i], 0.5, -0.3f + 0.2f * i, 0.5);
        for (double n : {72.0, 76.0, 79.0, 84.0}) Bell(b, 0.5, n, 0.3, 0.f, 0.9);
        return Finish(b, 0.7f);
    }
    if (name == "Sounds/lose") {
        Buf b(rate, 2.4);
        const double notes[] = {67, 63, 60};
        for (int i = 0; i < 3; ++i) EPiano(b, i * 0.28, notes[i], 0.25, 0.5, 0.f);
        for (double n : {48.0, 55.0, 60.0, 63.0}) EPiano(b, 0.9, n, 0.6, 0.3, 0.f);
        return Finish(b, 0.55f);
    }
    if (name == "Sounds/score") {
        Buf b(rate, 2.4);
        Bell(b, 0.0, 79, 0.4, 0.f, 0.25);
        for (double n : {72.0, 76.0, 79.0}) Bell(b, 0.1, n, 0.35, 0.f, 0.7);
        return Finish(b, 0.65f);
    }
    if (name == "Sounds/level") {
        Buf b(rate, 1.0);
        Bell(b, 0.0, 76, 0.5, -0.15f, 0.35);
        Bell(b, 0.08, 83, 0.45, 0.15f, 0.4);
        return Finish(b, 0.5f);
    }
    if (name == "Sounds/start") {
        Buf b(rate, 1.2);
        Bell(b, 0.0, 72, 0.45, -0.1f, 0.35);
        Bell(b, 0.09, 79, 0.45, 0.1f, 0.45);
        return Finish(b, 0.5f);
    }
    if (name == "Sounds/click") {
        Buf b(rate, 0.05);
        Snap(b, 0.0, 0.6, 0.f, 11, 4200, 0.004, 0.2);
        return Finish(b, 0.35f);
    }
    return {};
}

}  // namespace Platform::Art
