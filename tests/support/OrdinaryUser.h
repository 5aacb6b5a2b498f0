#pragma once

#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

/** Root may write any file and folder, so the tests, which run as root,
    meet a read-only folder as an ordinary user does in a child process that
    has become 'nobody'. */
namespace OrdinaryUser
{
    /** The user the child becomes, or nullptr when this process cannot
        become another (it is not root, or there is no such user). */
    inline const passwd* nobody()
    {
        return ::geteuid() == 0 ? ::getpwnam ("nobody") : nullptr;
    }

    /** Runs the function in a child that has become 'nobody' and returns its
        result (0 to 253), or -1 when that cannot be done here. */
    inline int run (const std::function<int()>& function)
    {
        const auto* user = nobody();
        if (user == nullptr)
            return -1;

        const auto uid = user->pw_uid;
        const auto gid = user->pw_gid;
        const auto pid = ::fork();

        if (pid < 0)
            return -1;

        if (pid == 0)
        {
            if (::setgroups (0, nullptr) != 0 || ::setgid (gid) != 0 || ::setuid (uid) != 0)
                ::_exit (255);
            ::_exit (function());
        }

        int status = 0;
        ::waitpid (pid, &status, 0);
        const int result = WIFEXITED (status) ? WEXITSTATUS (status) : 254;
        return result == 255 ? -1 : result;
    }
}
