#pragma once
// The class of the application's comm object: the comm object with its
// terminal. Headers that only pass the object on need no more than this.

class CCommXfrTrm;
using CommObject = CCommXfrTrm;
