#pragma once
#include <memory>
#include <string>

#include "ui/component/BaseSettingsRow.h"
#include "ui/component/MyLabel.h"

// A settings row with a fixed text at the trailing edge.
class TextRow : public BaseSettingsRow {
public:
    TextRow(const std::string& txt, const std::string& info);
    const MyLabelPtr& info() const { return info_; }

private:
    MyLabelPtr info_;
};
