#pragma once
#include <memory>
#include <string>

#include "ui/component/BaseCurrencyUI.h"
#include "ui/component/RestoreEnergy.h"

// The energy counter, with the free-energy countdown line while a countdown exists.
class Energy : public BaseCurrencyUI {
public:
    explicit Energy(const std::string& valueText);
    static std::shared_ptr<Energy> create(const std::string& valueText) { return make<Energy>(valueText); }
    void dispose() override;
    const std::shared_ptr<RestoreEnergy>& line() const { return line_; }

protected:
    void initExtraComponents() override;
    void setPositions() override;
    void built() override;

private:
    // Makes the line when a countdown text exists; true when it did.
    bool makeLine();
    void placeLine();
    std::shared_ptr<RestoreEnergy> line_;
    platform::ListenerHandle phaseListener_ = 0, timeListener_ = 0;
};
