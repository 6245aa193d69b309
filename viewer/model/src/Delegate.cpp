#include "Delegate.h"

#include "FixArray.h"
#include "ViewerFlavour.h"

#include <cstdint>
#include <cstring>

VIEWER_NAMESPACE_BEGIN

namespace
{

// The name cut to the buffer; every overlay names its events this way, so
// without formatting.
void CopyName(char (&target)[DelegateHandler::NameSize], const char* name)
{
    const char* source = name != nullptr ? name : "";
    const std::size_t length = strnlen(source, sizeof target - 1);
    std::memcpy(target, source, length);
    target[length] = '\0';
}

Lettra NameOrAddress(const char* name, const void* address)
{
    Lettra text;
    if (name[0] != 0)
    {
        text = name;
    }
    else
    {
        // The log keeps the 32-bit form of the address the lines always had.
        text.Format("0x%0x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(address)));
    }
    return text;
}

} // namespace

DelegateArgs::~DelegateArgs() = default;

DelegateHandler::DelegateHandler(const char* name)
{
    CopyName(m_szName, name);
}

DelegateHandler::~DelegateHandler() = default;

const char* DelegateHandler::GetClassName() const
{
    return "ClassDelegateHandler";
}

Lettra DelegateHandler::GetLogName() const
{
    return NameOrAddress(m_szName, this);
}

void DelegateHandler::ReportFailure() const
{
    // The fatal line sounds the beep.
    if (m_szName[0] != 0)
    {
        viewer_log::_fatal("Invoke Delegate %s failed", m_szName);
    }
    else
    {
        viewer_log::_fatal("Invoke Delegate %d failed",
                           static_cast<int>(reinterpret_cast<std::intptr_t>(this)));
    }
}

Delegate::Delegate(const char* name)
{
    CopyName(m_szName, name);
}

Delegate::~Delegate()
{
    Clear();
    m_retired.DeleteAll();
}

bool Delegate::Accept(DelegateHandler* handler)
{
    if (handler == nullptr)
    {
        return false;
    }
    if (FindEqual(handler) != nullptr)
    {
        delete handler;
        return false;
    }
    return true;
}

void Delegate::Add(DelegateHandler* handler)
{
    if (Accept(handler))
    {
        m_handlers.AddTail(handler);
    }
}

void Delegate::AddFirst(DelegateHandler* handler)
{
    if (Accept(handler))
    {
        m_handlers.AddHead(handler);
    }
}

void Delegate::Remove(DelegateHandler* probe)
{
    if (DelegateHandler* stored = FindEqual(probe))
    {
        Unlink(stored);
    }
    delete probe;
}

void Delegate::Clear()
{
    while (!m_handlers.IsEmpty())
    {
        Unlink(m_handlers.GetHead()->item);
    }
}

bool Delegate::SetTrace(bool trace)
{
    m_bTrace = trace;
    return m_bTrace;
}

bool Delegate::Contains(const DelegateHandler& probe) const
{
    return FindEqual(&probe) != nullptr;
}

const char* Delegate::GetHandlerName(int index) const
{
    const DelegateHandler* handler = m_handlers.GetAt(index);
    return handler != nullptr ? handler->GetName() : nullptr;
}

void Delegate::Invoke(const void* sender, DelegateArgs* args)
{
    const int count = m_handlers.GetCount();
    if (count == 0)
    {
        return;
    }
    if (m_bTrace)
    {
        viewer_log::_info("Invoking Delegate %s, total %d handles", GetLogName().constBuffer(),
                          count);
    }
    // Up to InlineSnapshot handlers the snapshot stays on the stack.
    FixArray<DelegateHandler*, InlineSnapshot> snapshot(count);
    for (auto* node = m_handlers.GetHead(); node != nullptr; node = node->next)
    {
        snapshot.Add(node->item);
    }
    EnterInvoke();
    for (int index = 0; index < snapshot.GetCount(); ++index)
    {
        CallHandler(snapshot[index], sender, args);
    }
    LeaveInvoke();
}

Lettra Delegate::GetLogName() const
{
    return NameOrAddress(m_szName, this);
}

void Delegate::CallHandler(DelegateHandler* handler, const void* sender, DelegateArgs* args)
{
    const Lettra name = m_bTrace ? handler->GetLogName() : Lettra();
    if (m_bTrace)
    {
        viewer_log::_tinfo("Invoking %s", name.constBuffer());
    }
    try
    {
        handler->Invoke(sender, args);
    }
    catch (...)
    {
        handler->ReportFailure();
    }
    if (m_bTrace)
    {
        viewer_log::_tinfo("Invoked  %s", name.constBuffer());
    }
}

void Delegate::Retire(DelegateHandler* handler)
{
    if (m_nInvokeDepth > 0)
    {
        m_retired.AddTail(handler);
    }
    else
    {
        delete handler;
    }
}

void Delegate::LeaveInvoke()
{
    if (--m_nInvokeDepth == 0)
    {
        m_retired.DeleteAll();
    }
}

DelegateHandler* Delegate::FindEqual(const DelegateHandler* probe) const
{
    if (probe == nullptr)
    {
        return nullptr;
    }
    for (auto* node = m_handlers.GetHead(); node != nullptr; node = node->next)
    {
        if (node->item->IsEqual(probe))
        {
            return node->item;
        }
    }
    return nullptr;
}

void Delegate::Unlink(DelegateHandler* stored)
{
    m_handlers.Remove(stored);
    Retire(stored);
}

Delegate& OnDemandDelegate::Get()
{
    if (m_pDelegate == nullptr)
    {
        m_pDelegate = std::make_unique<Delegate>();
        m_pDelegate->SetTrace(false);
    }
    return *m_pDelegate;
}

VIEWER_NAMESPACE_END
