#pragma once

class ZelPropertyContainer;

// Where an edit records the state of an object before it changes it.
class HostUndoSink
{
public:
    virtual ~HostUndoSink() = default;
    // Records the object in the open undo step named by the description: its
    // current state, or only its identity when bCreated is true.
    virtual void PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated) = 0;
};
