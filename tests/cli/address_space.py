"""Running a program with its address space limited: the out-of-memory tests of both programs."""
import resource

# Address-space limits rising by a quarter each step, from 8 MiB to about 1.1 GiB.
LIMITS = [int(8 * 2**20 * 1.25**step) for step in range(23)]


def limited(limit):
    """A preexec_fn that limits the child's address space to `limit` bytes."""
    def limit_address_space():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    return limit_address_space


def smallest_start_limit(run_limited):
    """The smallest of LIMITS under which run_limited(limit, "--version") succeeds, or None.

    A sanitizer build reserves terabytes of address space up front and starts under none.
    """
    return next((limit for limit in LIMITS if run_limited(limit, "--version").returncode == 0),
                None)
