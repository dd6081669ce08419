#pragma once

namespace zv {

// Which power-ups one side may still use: each at most once a quiz (until
// reset) and at most one a question (until processQuestionStart). The
// caller checks isPowerUpsAllowed and the availability before a use; a use
// always clears both.
class PowerUpsLogic {
public:
    void reset() { powerUpsAllowed_ = remove2Available_ = copyCatAvailable_ = doubleDownAvailable_ = true; }
    void processQuestionStart() { powerUpsAllowed_ = true; }

    bool isPowerUpsAllowed() const { return powerUpsAllowed_; }
    bool isRemove2Available() const { return remove2Available_; }
    bool isCopyCatAvailable() const { return copyCatAvailable_; }
    bool isDoubleDownAvailable() const { return doubleDownAvailable_; }

    void useRemove2() { remove2Available_ = powerUpsAllowed_ = false; }
    void useCopyCat() { copyCatAvailable_ = powerUpsAllowed_ = false; }
    void useDoubleDown() { doubleDownAvailable_ = powerUpsAllowed_ = false; }

    void setRemove2Allowed(bool allowed) { remove2Available_ = allowed; }
    void setCopyCatAllowed(bool allowed) { copyCatAvailable_ = allowed; }
    void setDoubleDownAllowed(bool allowed) { doubleDownAvailable_ = allowed; }

private:
    bool powerUpsAllowed_ = true;
    bool remove2Available_ = true;
    bool copyCatAvailable_ = true;
    bool doubleDownAvailable_ = true;
};

}  // namespace zv
