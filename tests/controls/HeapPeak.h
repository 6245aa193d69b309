// The most heap memory live at once while a piece of code runs, beyond what
// was live when it started: counted through the address sanitizer's
// allocation hooks, so only in a sanitized build.
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C"
{
    int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                      std::size_t),
                                                  void (*free_hook)(const volatile void*));
    std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

class CHeapPeak
{
public:
    // Whether this build counts the heap at all.
    static bool IsCounted()
    {
#if defined(__SANITIZE_ADDRESS__)
        return true;
#else
        return false;
#endif
    }

    CHeapPeak()
    {
        InstallHooks();
        Live().store(0);
        Peak().store(0);
        Counting().store(true);
    }
    ~CHeapPeak()
    {
        Counting().store(false);
    }
    CHeapPeak(const CHeapPeak&) = delete;
    CHeapPeak& operator=(const CHeapPeak&) = delete;

    // Memory given back that was taken before the start counts against what
    // is taken after it: the result is at most the true growth.
    std::size_t GetPeakGrowth() const
    {
        return std::size_t(Peak().load());
    }

private:
    static std::atomic<long long>& Live()
    {
        static std::atomic<long long> live{0};
        return live;
    }
    static std::atomic<long long>& Peak()
    {
        static std::atomic<long long> peak{0};
        return peak;
    }
    static std::atomic<bool>& Counting()
    {
        static std::atomic<bool> counting{false};
        return counting;
    }

#if defined(__SANITIZE_ADDRESS__)
    static void OnMalloc(const volatile void*, std::size_t nSize)
    {
        if (!Counting().load())
            return;
        const long long nLive =
            Live().fetch_add(static_cast<long long>(nSize)) + static_cast<long long>(nSize);
        long long nPeak = Peak().load();
        while (nLive > nPeak && !Peak().compare_exchange_weak(nPeak, nLive))
        {
        }
    }
    static void OnFree(const volatile void* p)
    {
        if (Counting().load() && p != nullptr)
            Live().fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)));
    }
    static void InstallHooks()
    {
        static const int nInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
        (void)nInstalled;
    }
#else
    static void InstallHooks() {}
#endif
};
