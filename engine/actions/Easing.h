#pragma once

namespace engine {

// Easing curves: each maps linear time t (0..1) to eased time, with
// ease(0) = 0 and ease(1) = 1. The polynomial, sine, exponential, back,
// bounce and elastic forms are the classic Penner equations; a few take a
// parameter:
//   In, Out, InOut     rate r:   t^r;  t^(1/r);  (2t)^r / 2, then 1 - (2 - 2t)^r / 2
//   Back*              overshoot 1.70158 (1.70158 x 1.525 for InOut), fixed
//   Elastic*           period p (0.3 when not given), amplitude 1
enum class Easing {
    Linear,
    In,
    Out,
    InOut,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuarticIn,
    QuarticOut,
    QuarticInOut,
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};

// The parameter used when none is given: rate 2 for In/Out/InOut, period
// 0.3 for the elastic forms, 0 for the others (unused).
float defaultEasingParameter(Easing easing);
float ease(Easing easing, float t, float parameter);
inline float ease(Easing easing, float t) { return ease(easing, t, defaultEasingParameter(easing)); }
// The curve of the same motion played backwards (In <-> Out).
Easing reversedEasing(Easing easing);

}  // namespace engine
