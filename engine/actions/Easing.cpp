/*
 * Computes the easing curves. ease() settles the two end points and the parameter, then eased()
 * evaluates the formula in double precision. The In-Out forms double t and treat the halves
 * separately, so both halves must meet at 0.5. Back and elastic curves leave the range 0..1 on
 * their way, and callers have to accept such values.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;

// Four arcs of one parabola, each shifted to its own low point. As 7.5625 is 2.75 squared, the
// first arc reaches 1 at t = 1 / 2.75. The second has its low point of 0.75 at 1.5 / 2.75 and is
// back at 1 after a further 0.5 / 2.75, since 0.25 + 0.75 = 1. The later arcs join at 1 in the
// same way.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double bounceIn(double t) { return 1 - bounceOut(1 - t); }

double elasticIn(double t, double period) {
    // A quarter period of phase shift puts the sine at -1 when the shifted t is 0, so the curve
    // ends at exactly -(1 * -1) = 1.
    const double s = period / 4;
    t -= 1;
    return -(std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * kPi / period));
}

double elasticOut(double t, double period) {
    const double s = period / 4;
    // At t = 0 the sine is -1 and the result 0. At t = 1 the swing has shrunk to at most 1/1024
    // around 1, and ease() returns the exact end instead.
    return std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

double eased(Easing easing, double t, double p) {
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::In:
            return std::pow(t, p);
        case Easing::Out:
            return std::pow(t, 1 / p);
        case Easing::InOut:
            // With p = 2, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.5 * 0.25 =
            // 0.875.
            t *= 2;
            if (t < 1) return 0.5 * std::pow(t, p);
            return 1.0 - 0.5 * std::pow(2 - t, p);
        case Easing::QuadraticIn:
            return t * t;
        case Easing::QuadraticOut:
            return -t * (t - 2);
        case Easing::QuadraticInOut:
            t *= 2;
            if (t < 1) return 0.5 * t * t;
            t -= 1;
            return -0.5 * (t * (t - 2) - 1);
        case Easing::CubicIn:
            return t * t * t;
        case Easing::CubicOut:
            t -= 1;
            return t * t * t + 1;
        case Easing::CubicInOut:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t + 2);
        case Easing::QuarticIn:
            return t * t * t * t;
        case Easing::QuarticOut:
            t -= 1;
            // The fourth power loses the sign of t - 1, so it is subtracted from 1, where the
            // cubic form adds. For t = 0.5 this is 1 - 0.0625 = 0.9375.
            return -(t * t * t * t - 1);
        case Easing::QuarticInOut:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t;
            t -= 2;
            return -0.5 * (t * t * t * t - 2);
        case Easing::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case Easing::SineOut:
            return std::sin(t * kPi / 2);
        case Easing::SineInOut:
            return -0.5 * (std::cos(kPi * t) - 1);
        case Easing::ExponentialIn:
            // At t = 0 this formula gives 1/1024 rather than 0, which is why ease() handles the
            // ends itself.
            return std::pow(2.0, 10 * (t - 1));
        case Easing::ExponentialOut:
            return 1 - std::pow(2.0, -10 * t);
        case Easing::ExponentialInOut:
            t *= 2;
            if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
            return 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));
        case Easing::BackIn: {
            const double s = kBackOvershoot;
            // Negative until t passes s / (s + 1), about 0.63; t = 0.5 gives roughly -0.088.
            return t * t * ((s + 1) * t - s);
        }
        case Easing::BackOut: {
            const double s = kBackOvershoot;
            t -= 1;
            return t * t * ((s + 1) * t + s) + 1;
        }
        case Easing::BackInOut: {
            const double s = kBackOvershoot * 1.525;
            t *= 2;
            if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5 * (t * t * ((s + 1) * t + s) + 2);
        }
        case Easing::BounceIn:
            return bounceIn(t);
        case Easing::BounceOut:
            return bounceOut(t);
        case Easing::BounceInOut:
            if (t < 0.5) return 0.5 * bounceIn(t * 2);
            return 0.5 * bounceOut(t * 2 - 1) + 0.5;
        case Easing::ElasticIn:
            return elasticIn(t, p);
        case Easing::ElasticOut:
            return elasticOut(t, p);
        case Easing::ElasticInOut: {
            const double s = p / 4;
            // Time now runs from -1 to 1. Both branches approach 0.5 at t = 0, where the sine is
            // -1.
            t = t * 2 - 1;
            if (t < 0) return -0.5 * std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * kPi / p);
            return 0.5 * std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
        }
    }
    return t;
}

}  // namespace

float defaultEasingParameter(Easing easing) {
    switch (easing) {
        case Easing::In:
        case Easing::Out:
        case Easing::InOut:
            return 2.0f;
        case Easing::ElasticIn:
        case Easing::ElasticOut:
        case Easing::ElasticInOut:
            return 0.3f;
        default:
            return 0.0f;
    }
}

float ease(Easing easing, float t, float parameter) {
    // Exact ends matter because the exponential and elastic formulas miss them slightly, and an
    // action should finish precisely on its final value.
    if (t == 0) return 0;
    if (t == 1) return 1;
    double p = parameter;
    const bool elastic = easing == Easing::ElasticIn || easing == Easing::ElasticOut || easing == Easing::ElasticInOut;
    const bool rated = easing == Easing::In || easing == Easing::Out || easing == Easing::InOut;
    // Written as !(p > 0) so that NaN is replaced along with zero and negative values. The
    // parameter is used as a divisor in Out and the elastic forms.
    if ((elastic || rated) && !(p > 0)) p = defaultEasingParameter(easing);
    return static_cast<float>(eased(easing, t, p));
}

Easing reversedEasing(Easing easing) {
    switch (easing) {
        case Easing::In: return Easing::Out;
        case Easing::Out: return Easing::In;
        case Easing::QuadraticIn: return Easing::QuadraticOut;
        case Easing::QuadraticOut: return Easing::QuadraticIn;
        case Easing::CubicIn: return Easing::CubicOut;
        case Easing::CubicOut: return Easing::CubicIn;
        case Easing::QuarticIn: return Easing::QuarticOut;
        case Easing::QuarticOut: return Easing::QuarticIn;
        case Easing::SineIn: return Easing::SineOut;
        case Easing::SineOut: return Easing::SineIn;
        case Easing::ExponentialIn: return Easing::ExponentialOut;
        case Easing::ExponentialOut: return Easing::ExponentialIn;
        case Easing::BackIn: return Easing::BackOut;
        case Easing::BackOut: return Easing::BackIn;
        case Easing::BounceIn: return Easing::BounceOut;
        case Easing::BounceOut: return Easing::BounceIn;
        case Easing::ElasticIn: return Easing::ElasticOut;
        case Easing::ElasticOut: return Easing::ElasticIn;
        // Linear and the In-Out forms are symmetric about their midpoint, f(t) = 1 - f(1 - t), so
        // each is its own reverse.
        default: return easing;
    }
}

}  // namespace engine
