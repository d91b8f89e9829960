// An allocation seam for tests of running out of memory. A program that links
// allocation_budget.cc gets a global operator new and delete of its own: they
// behave as the usual ones until a Budget is set, and then refuse (with
// std::bad_alloc, or nullptr for the nothrow forms) any allocation that would
// take more than the budget beyond what was in use when it was set, as a
// machine with that much memory left would. Memory freed meanwhile counts as
// free again.
#ifndef QUILLMATE_TESTS_ALLOCATION_BUDGET_H_
#define QUILLMATE_TESTS_ALLOCATION_BUDGET_H_

#include <cstddef>

namespace allocation_budget {

class Budget {
 public:
  explicit Budget(std::size_t bytes);
  ~Budget();
  Budget(const Budget&) = delete;
  Budget& operator=(const Budget&) = delete;
};

// How many allocations a budget has refused since the program started.
std::size_t refusals();

}  // namespace allocation_budget

#endif  // QUILLMATE_TESTS_ALLOCATION_BUDGET_H_
