#pragma once
// Easings: wrap an interval action and reshape its progress. Every easing
// maps 0 to 0 and 1 to exactly 1, so the wrapped action still lands on its
// end value. Back easings overshoot in between.

#include "engine/core/action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    // The easing curve alone (t in [0, 1]).
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
};

#define JW_DECLARE_EASE(Name)                        \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        Name* clone() const override;                \
        ActionEase* reverse() const override;        \
        float ease(float t) const override;          \
    };

JW_DECLARE_EASE(EaseSineIn)
JW_DECLARE_EASE(EaseSineOut)
JW_DECLARE_EASE(EaseSineInOut)
JW_DECLARE_EASE(EaseBackIn)
JW_DECLARE_EASE(EaseBackOut)
JW_DECLARE_EASE(EaseBackInOut)
JW_DECLARE_EASE(EaseBounceIn)
JW_DECLARE_EASE(EaseBounceOut)
#undef JW_DECLARE_EASE

// Power curves with a rate: in = t^rate, out = t^(1/rate).
#define JW_DECLARE_RATE_EASE(Name)                               \
    class Name : public ActionEase {                             \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        Name* clone() const override;                            \
        ActionEase* reverse() const override;                    \
        float ease(float t) const override;                      \
        float getRate() const { return rate_; }                  \
                                                                 \
    protected:                                                   \
        float rate_ = 1.f;                                       \
    };

JW_DECLARE_RATE_EASE(EaseIn)
JW_DECLARE_RATE_EASE(EaseOut)
JW_DECLARE_RATE_EASE(EaseInOut)
#undef JW_DECLARE_RATE_EASE

// The curves themselves, for code that eases values by hand.
namespace easing {
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
}  // namespace easing

}  // namespace engine
