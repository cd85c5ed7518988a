#pragma once

#include <QString>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace qmz3::common {

// The text of a command or step whose routine nobody connected (a wiring fault).
QString notConnectedText();

// What a call of an uninstalled hook does: a debug build stops on an assertion; a release build
// logs it and tells the user that the function is not built in, so that nothing passes silently.
// The handler replaces that (tests install one that fails the test); nullptr restores it. Returns
// the handler it replaced.
using UnwiredHookHandler = void (*)(const char *hookName);
UnwiredHookHandler setUnwiredHookHandler(UnwiredHookHandler handler);
void unwiredHookCalled(const char *hookName);

template <typename Signature> class Hook;

// What a hook takes for its routine: anything its std::function takes, but another hook, which
// copies as a hook.
template <typename F, typename H, typename Routine>
concept RoutineOf = !std::same_as<std::remove_cvref_t<F>, H> && std::constructible_from<Routine, F>;

// A routine that a lower folder calls and an upper folder installs (app/ wires the program). A
// call with nothing installed is a wiring fault (see unwiredHookCalled) and answers R's default.
// Where a command is deliberately left out without its provider, the caller asks installed().
template <typename R, typename... Args> class Hook<R(Args...)>
{
public:
    explicit Hook(const char *name) : m_name(name) {}

    template <RoutineOf<Hook, std::function<R(Args...)>> F> Hook &operator=(F &&routine)
    {
        m_routine = std::forward<F>(routine);
        return *this;
    }
    Hook &operator=(std::nullptr_t)
    {
        m_routine = nullptr;
        return *this;
    }

    [[nodiscard]] bool installed() const { return static_cast<bool>(m_routine); }
    const char *name() const { return m_name; }

    R operator()(Args... args) const
    {
        if (!m_routine) {
            unwiredHookCalled(m_name);
            if constexpr (!std::is_void_v<R>) {
                return R{};
            } else {
                return;
            }
        }
        return m_routine(std::forward<Args>(args)...);
    }

private:
    const char *m_name;
    std::function<R(Args...)> m_routine;
};

} // namespace qmz3::common
