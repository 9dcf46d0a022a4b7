#pragma once
#include <memory>
#include <string>

#include "data/model/ConversationRowDataModel.h"
#include "platform/controls/ListItemRenderer.h"
#include "ui/component/MyLabel.h"

// One shown line of a conversation: a word-wrapped label 415 wide on the
// language's side, the writer's name on its first line and the text under
// it; own lines light blue, the friend's white. Its size is the label's.
class ConversationItemRenderer : public platform::ListItemRenderer {
public:
    static constexpr float WIDTH = 415;

    ConversationItemRenderer();
    static std::shared_ptr<ConversationItemRenderer> create() { return std::make_shared<ConversationItemRenderer>(); }

    // The label's text for a line: the writer's name (when there is one) and
    // a line break before the text; right to left the name stands between
    // " :" and " <" and the text between the right-to-left and left-to-right
    // marks, so a Latin name or a number in it keeps its place.
    static std::string lineText(const ConversationRowDataModel& row, bool rightToLeft);

    const MyLabelPtr& label() const { return label_; }
    // In a list turned half a turn, the row turns its label back upright.
    void setTurned(bool turned) { turned_ = turned; }

protected:
    void commitData() override;

private:
    MyLabelPtr label_;
    bool turned_ = false;
};
