#pragma once
// How a form's names and values are written into a query: the encoding the
// servers of forms expect ("application/x-www-form-urlencoded").

#include <string>
#include <string_view>

// A space becomes "+"; tab, line feed and carriage return, and the
// punctuation ! " # $ % & ' ( ) + , - / : ; < = > ? [ \ ] ^ ` { | } ~ become
// "%XX" with upper-case digits; every other byte stays as it is. The result is
// at most three times as long as `text`.
std::string EncodeFormValue(std::string_view text);
