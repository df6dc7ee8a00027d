/*
 * Ties a virtual drive to an array: Span carries the graph link, while its data object points at
 * the configuration record. assignArray has to come before getArray, which otherwise fails.
 */
#pragma once
// A span: the part of one virtual drive that lies on one array.
#include "data/config/RaidElement.h"
#include "wire/qk8/Config.h"

// Leaves toString abstract, so only derived kinds can be created; Span::create accepts any of
// them.
class SpanData : public RaidElementData {
 public:
    SpanData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
};

class SpanDataQki : public SpanData {
 public:
    SpanDataQki(Controller* controller, RaidElementId* id) : SpanData(controller, id) {}
    // The record must outlive this object, and getQkSpan gives null until it is set.
    void setQkSpan(QK8_SPAN* span) { qkSpanPtr_ = span; }
    QK8_SPAN* getQkSpan() const { return qkSpanPtr_; }
    std::string toString() override { return {}; }

 private:
    QK8_SPAN* qkSpanPtr_ = nullptr;  // the configuration's record, not owned
};

class Span : public RaidElement {
 public:
    Span(SpanData* data, Controller* controller) : RaidElement(data, controller), spanDataPtr_(data) {}
    std::string toString() override { return {}; }
    static RaidElement* create(RaidElementData* data, Controller* controller);
    void assignArray(Array* array) { arrayPtr_ = array; }
    int getArray(Array** array);

 private:
    SpanData* spanDataPtr_;
    Array* arrayPtr_ = nullptr;
};
