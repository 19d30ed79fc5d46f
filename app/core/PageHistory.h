#pragma once
// Placeholder until the history module lands: replaced whole by it.
class PageHistory {
};
