#pragma once

namespace zv {

// Empties the stock of quizzes downloaded ahead (the quiz cache, made on
// first use), as a new session starts. Defined with the quiz cache, which
// the session's folder does not include.
void clearQuizStock();

}  // namespace zv
