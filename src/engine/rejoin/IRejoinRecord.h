#pragma once

// The local rejoin record, as a match ends it.
class IRejoinRecord {
public:
    virtual ~IRejoinRecord() = default;
    // Deletes the record: no rejoin is offered for this match any more.
    virtual void clear() = 0;
};
