#include "host/web/page_words.h"

#include "host/web/page_bridge.h"

namespace host::web {
namespace {

struct WordsState {
  DescribeGraphics describe = nullptr;
  ScreenWords offered;
};
WordsState State;

}  // namespace

void ResetPageWords(DescribeGraphics describe) { State = WordsState{.describe = describe}; }

void OfferScreenWords() {
  ScreenWords words = CurrentScreenWords(State.describe);
  if (words == State.offered) return;
  State.offered = std::move(words);
  page::ShowScreenText(State.offered.heading, State.offered.body);
}

}  // namespace host::web
